/*
 * Builds the about box in code, with the icon beside a column of text lines and the Ok button
 * centred below. The constructor does all the work once, and the version line comes from a static
 * method that needs no dialog. Widgets are children of the dialog and the inner layouts pass to
 * the outer one, so Qt deletes them all with it.
 */
#include "shell/qt/about.h"

#include "base/Texts.h"
#include "platform/Files.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TAboutFrm::TAboutFrm(QWidget* parent) : TAboutFrm(Files::ProgramFile(), parent) {}

TAboutFrm::TAboutFrm(const std::string& programFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("AboutFrm");
    setWindowTitle(ToQString(Texts::AboutCaption));

    // The program's icon (main sets it); where none is set, as in the tests, a
    // neutral one of the style stands in, one that the style draws large enough.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    auto* imgIcon = new QLabel(this);
    imgIcon->setObjectName("imgIcon");
    // The pixmap can come out smaller than 48 by 48 when the icon has no size that large, but not
    // larger.
    imgIcon->setPixmap(icon.pixmap(48, 48));
    imgIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // The object name lets a label be found with findChild, since the dialog keeps no pointers to
    // its labels.
    auto makeLine = [this](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        return label;
    };
    auto* lblProduct = makeLine("lblProduct", ToQString(Texts::AboutProduct));
    // font() gives the label's font read-only, so a copy is changed and set back.
    QFont bold = lblProduct->font();
    bold.setBold(true);
    lblProduct->setFont(bold);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(lblProduct);
    lines->addWidget(makeLine("lblVersion", VersionLine(programFile)));
    lines->addSpacing(8);
    lines->addWidget(makeLine("lblDescription", ToQString(Texts::AboutDescription)));
    lines->addWidget(makeLine("lblCredit", ToQString(Texts::AboutCredit)));

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(imgIcon);
    top->addLayout(lines);

    auto* btnOk = new QPushButton(ToQString(Texts::AboutOk), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    // Enter presses it as the default button; Esc closes the dialog the same way.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addWidget(btnOk, 0, Qt::AlignHCenter);
    // Holds the dialog at its size hint, so it follows the length of the texts and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The date is taken in local time, so the same file can show neighbouring days in two time zones.
// Its format follows the application's default QLocale, which is the system's unless setDefault
// changed it.
QString TAboutFrm::VersionLine(const std::string& programFile) {
    auto seconds = Files::FileDate(programFile);
    if (!seconds)
        return ToQString(Texts::AboutVersionUndated);
    QDate date = QDateTime::fromSecsSinceEpoch(*seconds).date();
    return ToQString(Texts::AboutVersion) + QLocale().toString(date, QLocale::ShortFormat);
}
