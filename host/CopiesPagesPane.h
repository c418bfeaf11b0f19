// The "Copies & Pages" pane of the print dialog.
#pragma once
#include <optional>

#include "host/PageList.h"
#include "host/StandardPane.h"

namespace ard::host {

class CopiesPagesPane final : public StandardPane {
public:
    CopiesPagesPane();
    std::string title() const override;
    void build(ui::Control& pane) override;
    void read(print::PrintSession& session) override;
    void write(print::PrintSession& session) override;
    bool check(std::string& problem, ui::Control*& field) override;
    bool checksControls() const override { return true; }
    void summary(std::vector<SummaryLine>& lines) const override;
    ui::Control* firstControl() const override;

private:
    ui::Control* control(std::int32_t id) const;
    // The chosen pages: empty for all; nullopt when the list does not parse.
    std::optional<std::vector<PageSpan>> pageList() const;

    ui::Control* pane_ = nullptr;
    ui::Control* copies_ = nullptr;
    ui::Control* arrows_ = nullptr;
    ui::Control* collate_ = nullptr;
    ui::Control* reverse_ = nullptr;
    ui::Control* group_ = nullptr;
    ui::Control* list_ = nullptr;
    ui::Control* pageSet_ = nullptr;
    ui::Control* orientation_ = nullptr;
};

}  // namespace ard::host
