#include "LayoutEngineState.h"

#include "PageFlow.h"

namespace report {

bool LayoutEngineState::finalPass() const
{
    return !m_pages.isCounting();
}

double LayoutEngineState::curY() const
{
    return m_pages.position() * kUnitsPerMm;
}

void LayoutEngineState::setCurY(double units)
{
    m_pages.setPosition(unitsToMm(units));
}

double LayoutEngineState::freeSpace() const
{
    return m_pages.room() * kUnitsPerMm;
}

int LayoutEngineState::pageNo() const
{
    return m_pages.pageNumber();
}

void LayoutEngineState::newPage()
{
    m_pages.breakPage();
}

} // namespace report
