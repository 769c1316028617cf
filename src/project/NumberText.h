#pragma once

#include <QString>

// A stored REAL as the user would have typed it: the shortest text that reads back as the
// same number, with a point ("70", "61.5", "0.1", "-3.25"). Very large or very small
// magnitudes keep the exponent form ("1e+20"), which also reads back exactly.
QString RealText(double value);
