#pragma once

#include <QColor>

// One palette for every picture, so the splash, the banners and the icons
// read as one family: deep ink blues, feather whites, a warm gold accent.
namespace palette {

inline const QColor inkDeep{0x0b, 0x17, 0x30};
inline const QColor ink{0x14, 0x25, 0x4b};
inline const QColor inkMid{0x1f, 0x3d, 0x75};
inline const QColor inkLight{0x2f, 0x5e, 0xa0};
inline const QColor sky{0x4f, 0x8f, 0xdc};
inline const QColor skyPale{0xb9, 0xd2, 0xf2};

inline const QColor featherWhite{0xfb, 0xfd, 0xff};
inline const QColor featherShade{0xc4, 0xd8, 0xf0};
inline const QColor featherEdge{0x8d, 0xae, 0xd8};

inline const QColor gold{0xe8, 0xb6, 0x45};
inline const QColor goldLight{0xf8, 0xdc, 0x8c};
inline const QColor goldDark{0x9a, 0x6a, 0x12};

inline const QColor paper{0xfb, 0xf7, 0xec};
inline const QColor paperShade{0xe9, 0xe1, 0xcc};
inline const QColor paperLine{0xd8, 0xcf, 0xb8};
inline const QColor textDark{0x2a, 0x33, 0x47};
inline const QColor selection{0xcf, 0xe0, 0xf7};

inline const QColor outline{0x1c, 0x27, 0x3d};

} // namespace palette
