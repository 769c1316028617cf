#pragma once

#include "report/script/ScriptEngineState.h"

namespace report {

class PageFlow;

// What a report's script reads as `Engine`, from the page flow of the pass.
class LayoutEngineState : public ScriptEngineState
{
public:
    LayoutEngineState(PageFlow &pages, int totalPages) : m_pages(pages), m_totalPages(totalPages) {}

    bool finalPass() const override;
    double curY() const override;
    void setCurY(double units) override;
    double freeSpace() const override;
    int pageNo() const override;
    int totalPages() const override { return m_totalPages; }
    void newPage() override;

private:
    PageFlow &m_pages;
    int m_totalPages;
};

} // namespace report
