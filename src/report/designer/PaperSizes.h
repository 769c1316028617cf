#pragma once

#include <QSizeF>
#include <QString>

#include <vector>

namespace report {

// The paper sizes the designer offers, by their Windows numbers (9 is A4).
inline constexpr int kCustomPaper = 256;

struct PaperSize
{
    int number;
    const char *name;
    double widthMm, heightMm; // portrait
};

const std::vector<PaperSize> &paperSizes();
// Portrait size in mm; invalid for a custom or unknown number.
QSizeF paperSizeMm(int number);

} // namespace report
