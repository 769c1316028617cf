#include "CNumericLocale.h"

#include <new>

CNumericLocale::CNumericLocale()
{
    // The thread's settings as they are (the program's, unless the thread has its own),
    // with the numbers of the "C" locale.
    const locale_t current = uselocale(locale_t(nullptr));
    const locale_t copy = duplocale(current);
    if (!copy)
        throw std::bad_alloc();
    m_locale = newlocale(LC_NUMERIC_MASK, "C", copy);
    if (!m_locale) {
        freelocale(copy);
        throw std::bad_alloc();
    }
    m_previous = uselocale(m_locale);
}

CNumericLocale::~CNumericLocale()
{
    uselocale(m_previous);
    freelocale(m_locale);
}
