#include "VclColor.h"

namespace {

QPalette::ColorRole systemColorRole(int index, QPalette::ColorGroup *group)
{
    *group = QPalette::Active;
    switch (index) {
    case 1:
        return QPalette::Window; // desktop
    case 2:
        return QPalette::Highlight; // active caption
    case 3:
        *group = QPalette::Inactive;
        return QPalette::Highlight; // inactive caption
    case 4:
        return QPalette::Window; // menu
    case 5:
        return QPalette::Base; // window
    case 6:
        return QPalette::Shadow; // window frame
    case 7:
        return QPalette::WindowText; // menu text
    case 8:
        return QPalette::Text; // window text
    case 9:
        return QPalette::HighlightedText; // caption text
    case 12:
        return QPalette::Dark; // application workspace
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Dark; // button shadow
    case 17:
        *group = QPalette::Disabled;
        return QPalette::WindowText; // grey text
    case 18:
        return QPalette::ButtonText;
    case 19:
        *group = QPalette::Inactive;
        return QPalette::HighlightedText;
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // 3D dark shadow
    case 22:
        return QPalette::Midlight; // 3D light
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:
        return QPalette::Link; // hot light
    case 30:
        return QPalette::Window; // menu bar
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor vclColor(qint32 value, const QPalette &palette)
{
    const quint32 v = quint32(value);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        QPalette::ColorGroup group;
        const QPalette::ColorRole role = systemColorRole(int(v & 0xFFu), &group);
        return palette.color(group, role);
    }
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}
