#include "TdbButton.h"

#include <array>

TdbButton::TdbButton(QWidget *parent) : QPushButton(parent)
{
    SetdbIconName(QStringLiteral("none"));
    setImageIndex(-1);
    // The button image list holds 16 x 16 pictures.
    setIconSize(QSize(16, 16));
}

std::optional<int> TdbButton::builtInIconIndex(const QString &name)
{
    // In the order of the button image list: "New" is picture 0, "Database" picture 11.
    static const std::array<const char *, 12> names = {"New",    "Edit",   "Delete",  "OK",
                                                       "Cancel", "Search", "Printer", "Report",
                                                       "Save",   "Exit",   "Excel",   "Database"};
    if (name == QLatin1String("none"))
        return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<int>(i);
    return std::nullopt;
}

void TdbButton::SetdbIconName(const QString &value)
{
    FIconName = value;
    if (const std::optional<int> index = builtInIconIndex(value))
        setImageIndex(*index);
}

void TdbButton::setImages(const QList<QIcon> &images)
{
    FImages = images;
    updateGlyph();
}

void TdbButton::setImageIndex(int index)
{
    FImageIndex = index;
    updateGlyph();
}

void TdbButton::updateGlyph()
{
    if (FImageIndex >= 0 && FImageIndex < FImages.size())
        setIcon(FImages.at(FImageIndex));
    else
        setIcon(QIcon());
}
