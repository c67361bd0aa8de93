#pragma once

namespace qm {

// Registers the compiled-in pictures (":/pictures/...") and the start-up
// sound (":/sound/101.wav").
//
// qm_media is a static library, so the linker drops its resource data unless
// something refers to it. Call this once, early (e.g. in main() before the
// first window is made), in every program or test that links qm_media and
// reads these resources. Calling it again is harmless.
void initMediaResources();

} // namespace qm
