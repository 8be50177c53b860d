/*
 * Builds the frame common to the pages, a bold header above and a "Reset" button below a body
 * layout that derived pages fill, and keeps the changed flag. The button is enabled exactly when
 * that flag is set, because SetChanged updates both together.
 */
#include "ui/pane/PanePage.h"

#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/qt/QtText.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPanePage::TPanePage(TPaneContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    lblHeader->setWordWrap(true);
    // Plain text keeps characters such as "<" in a header from being taken as markup.
    lblHeader->setTextFormat(Qt::PlainText);

    btnReset = new QPushButton(ToQString(Texts::PaneReset), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setEnabled(false);
    btnReset->setProperty("helpContext", HelpContext::PageReset);
    connect(btnReset, &QPushButton::clicked, this, &TPanePage::ResetRequested);

    body_ = new QVBoxLayout;
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    resetRow->addWidget(btnReset);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addLayout(body_, 1);
    layout->addLayout(resetRow);
}

// Touched goes out on each call with true outside loading, not just on the first, so a receiver
// must cope with repeats.
void TPanePage::SetChanged(bool changed) {
    changed_ = changed;
    btnReset->setEnabled(changed);
    if (changed && !context_.Loading)
        emit Touched();
}

QString TPanePage::Header() const {
    return lblHeader->text();
}

void TPanePage::SetHeader(const QString& text) {
    lblHeader->setText(text);
}
