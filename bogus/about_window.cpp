/*
 * Builds the about dialog of bogus: seven word-wrapped labels stacked in a column, the last one in
 * bold, and a Close button at the bottom right. Close and Esc both dismiss it. The dialog is given
 * the exact height its wrapped texts need at a fixed width of 480, so it opens at that size and
 * cannot be shrunk enough to cut any text off.
 */
#include "bogus/about_window.h"

#include "bogus/main_window.h"
#include "common/desktop.h"
#include "common/widgets/controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bogus {

namespace {

// The texts are shown as written: "<b>bold</b>" is an example, not markup.
QLabel* make_text(QWidget* parent, const QString& name, const QString& text)
{
    // Wrapping lets each paragraph break at the dialog's width, so its height depends on that
    // width, which the sizing at the end relies on.
    return common::make_label(parent, name, text, { .wrap = true, .plain = true });
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About Vandra Bogus E-Mail Webpage Generator"));
    setWindowIcon(program_icon());

    auto* label1 = make_text(this, QStringLiteral("Label1"),
        QStringLiteral(
            "This program was developed to generate web pages richly populated with bogus e-mail addresses. It uses three \"core\" files, words.txt basewords.txt and random.txt. These files must be in the same directory (folder) as BOGUS.EXE"));
    auto* label5 = make_text(this, QStringLiteral("Label5"),
        QStringLiteral(
            "The wordlists may be edited at will, and you may add phrases to basewords.txt to make the final web page look more \"real\". The maximum number of active lines in basewords.txt is 250 - this is sufficient to generate complete nonsense pages, but with a \"genuine\" look (for steenkin' spam-bots, anyway)"));
    auto* label3 = make_text(this, QStringLiteral("Label3"),
        QStringLiteral(
            "As supplied, it comes with a database of 60,387 words, and these are used to create a smaller file, random.txt.  A new random file should be created every so often to ensure that e-mail addresses are not repeated - there are bound to be some repeats, but spam-bots should not notice."));
    auto* label4 = make_text(this, QStringLiteral("Label4"),
        QStringLiteral(
            "The opening and closing \"tags\" allow you to customise the page, and accept standard HTML commands, such as <b>bold</b>, paragraph breaks, etc. They can also be used for links to other pages (containing more bogus addresses :-)"));
    auto* label2 = make_text(this, QStringLiteral("Label2"),
        QStringLiteral(
            "This program is free: copy it and give it away as you like, unchanged and without charge."));
    auto* label7 = make_text(this, QStringLiteral("Label7"),
        QStringLiteral(
            "It comes with no warranty of any kind, express or implied. You use it at your own risk: the author accepts no liability for any loss or damage that its use, or the pages it writes, may cause."));
    auto* label6 = make_text(this, QStringLiteral("Label6"),
        QStringLiteral(
            "Let's all fight spam by polluting the \"mailing lists\" to the extent that they are completely useless to the scum spammers!"));
    // Starts from the label's own font, so only the weight changes and the family and size stay
    // the same as in the other labels.
    QFont bold = label6->font();
    bold.setBold(true);
    label6->setFont(bold);

    auto* close_button = common::make_button(this, QStringLiteral("Command1"), QStringLiteral("&Close"));
    // As the default button, Close is the one Enter presses.
    close_button->setDefault(true);
    connect(close_button, &QPushButton::clicked, this, &AboutWindow::close_clicked);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    // The column order is the one set here, not the order the labels are made in: Label5 comes
    // right after Label1, and the terms in Label2 and Label7 come just before Label6's bold
    // closing call.
    for (QLabel* label : { label1, label5, label3, label4, label2, label7, label6 })
        column->addWidget(label);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_button);
    // This stretch takes any extra height when the dialog is enlarged, keeping the texts at the
    // top and the button row at the bottom.
    column->addStretch(1);
    column->addLayout(buttons);
    // Word-wrapped labels need the height that goes with the chosen width.
    constexpr int width = 480;
    // heightForWidth asks the layout how tall the wrapped labels, the spacing of 10 and the button
    // row must be at 480 pixels wide. Using it as the minimum stops the dialog from being shrunk
    // so far that text is clipped.
    setMinimumSize(width, heightForWidth(width));
    // Opens the dialog at exactly that minimum size.
    resize(width, heightForWidth(width));
}

void AboutWindow::close_clicked() { close(); }

} // namespace bogus
