#pragma once

#include <clocale>
#include <locale.h>

// While it lives, the C library's number formatting on this thread (printf and its kin)
// writes a decimal point, whatever the user's settings. Qt hands those settings to the C
// library when the application starts, so a Russian user's printf writes "24,5"; libraries
// that spell a file's numbers with printf (libxlsxwriter) then write files no reader takes.
// Only the numbers change: the rest of the user's settings stay in force, other threads are
// not touched, and the thread's own locale comes back when the guard goes.
class CNumericLocale
{
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t m_locale = nullptr;
    locale_t m_previous = nullptr;
};
