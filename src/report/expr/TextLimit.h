#pragma once

#include <QtGlobal>

namespace report {

// The longest text a memo prints. A text column may hold hundreds of megabytes and an
// expression may join texts to each other; no page can show more than a small part of such a
// text, and laying all of it out would hold the user up for minutes. A memo's text is cut
// here, and the report's notes say so. Texts joined by an expression stop one character past
// it, so that the memo still knows it had more to say.
constexpr qsizetype kMaxMemoTextLength = 1'000'000;

} // namespace report
