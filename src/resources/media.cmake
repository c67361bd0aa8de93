# Pictures (":/pictures/...") and the start-up sound (":/sound/101.wav"),
# compiled in. Users call qm::initMediaResources() (resources/media.h).
# The files themselves come from scripts/make_sound.py and scripts/artwork/.
add_library(qm_media STATIC media.h media.cpp media.qrc)
target_link_libraries(qm_media PUBLIC Qt6::Core)
