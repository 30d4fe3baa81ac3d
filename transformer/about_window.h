// Form3: the about window: names the program and its maker, and holds a link that
// opens the maker's web site with the desktop's default handler. The opener
// is passed in so that a test can see the address without a browser.
#pragma once

#include <QDialog>
#include <functional>

namespace transformer {

using AddressOpener = std::function<void(const QString&)>;

class AboutWindow final : public QDialog {
public:
    explicit AboutWindow(AddressOpener open_address, QWidget* parent = nullptr);

private:
    void web_site_clicked();

    AddressOpener m_open_address;
};

} // namespace transformer
