/*
 * Keeps a fixed table of paper sizes and searches it by number.
 */
#include "PaperSizes.h"

namespace report {

const std::vector<PaperSize> &paperSizes()
{
    static const std::vector<PaperSize> sizes = {
        {9, "A4", 210, 297},  {8, "A3", 297, 420},         {11, "A5", 148, 210},
        {13, "B5", 182, 257}, {1, "Letter", 215.9, 279.4}, {5, "Legal", 215.9, 355.6},
    };
    return sizes;
}

QSizeF paperSizeMm(int number)
{
    for (const PaperSize &s : paperSizes())
        if (s.number == number)
            return QSizeF(s.widthMm, s.heightMm);
    // A default QSizeF is -1 by -1, so isValid() tells a miss.
    return {};
}

} // namespace report
