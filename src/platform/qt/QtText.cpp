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

QString PathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
