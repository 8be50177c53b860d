/*
 * Converts between QString and byte strings. Model text passes through UTF-8 and CodePage, while
 * paths use QFile's file name encoding and never touch the code page.
 */
#include "platform/qt/QtText.h"

#include "platform/CodePage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

QString ToQString(std::string_view text) {
    const std::string utf8 = CodePage::ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool FromQString(const QString& text, std::string& out) {
    auto r = CodePage::FromUtf8(text.toStdString());
    if (!r.ok)
        return false;
    out = std::move(r.text);
    return true;
}

std::string ForeignCharCode(const QString& text) {
    // Goes by whole code points, so a character beyond U+FFFF is shown as one five-digit code, not
    // as two surrogates.
    for (char32_t cp : text.toUcs4())
        if (!CodePage::FromUnicode(cp))
            return QStringLiteral("U+%1")
                .arg(uint(cp), 4, 16, QLatin1Char('0'))
                .toUpper()
                .toStdString();
    return {};
}

QString PathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
