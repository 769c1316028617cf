#pragma once

#include <QtGlobal>

#include <vector>

class GridModel;

// The order of a column's cells as texts ignoring case, in the order of
// QStringView::compare(Qt::CaseInsensitive): entry i is the (0-based) data row shown i-th.
// Empty cells come first going up; rows of equal text keep the order they had, either
// way. Each row's text is case-folded once and each distinct text sorted once, so a
// million rows of a few thousand names sort as fast as the names alone.
std::vector<quint32> CaseInsensitiveRowOrder(const GridModel &model, int col, bool ascending);
