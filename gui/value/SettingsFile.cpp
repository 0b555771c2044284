// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "value/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "files/file_error.h"
#include "files/sample_text.h"
#include "files/small_file.h"

namespace {

const QByteArray kUtf8ByteOrderMark(veltral::kByteOrderMark.data(),
                                    static_cast<qsizetype>(veltral::kByteOrderMark.size()));

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QByteArray name;
    QByteArray value;
};

ParsedLine ParseLine(const QByteArray& line) {
    const QByteArray text = line.trimmed();
    ParsedLine parsed;
    if (text.isEmpty() || text.front() == ';' || text.front() == '#') return parsed;
    if (text.front() == '[') {
        const qsizetype end = text.indexOf(']');
        if (end < 0) return parsed;
        parsed.kind = LineKind::Section;
        parsed.name = text.mid(1, end - 1).trimmed();
        return parsed;
    }
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0) return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = text.left(equals).trimmed();
    parsed.value = text.mid(equals + 1).trimmed();
    return parsed;
}

bool SameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value on one line.
QString Escaped(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\') {
            escaped += u"\\\\";
        } else if (c == u'\n') {
            escaped += u"\\n";
        } else if (c == u'\r') {
            escaped += u"\\r";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Undoes Escaped; any other backslash stays as it is.
QString Unescaped(const QString& value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (c == u'\\' && (next == u'\\' || next == u'n' || next == u'r')) {
            text += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

QString FailureText(const char* what, const QString& path, const QString& reason) {
    return QStringLiteral("Невозможно %1 файл настроек %2: %3")
        .arg(QString::fromUtf8(what), QDir::toNativeSeparators(path), reason);
}

// A settings file is small: anything larger is not one to read or rewrite.
constexpr std::size_t kLargestSettingsFile = std::size_t{1} << 20;

// Only a regular file is read, never blocking on a pipe or reading a device
// without end.
veltral::SmallFile ReadSettingsBytes(const QString& path) {
    return veltral::ReadSmallFile(path.toStdString(), kLargestSettingsFile);
}

QByteArray ToBytes(const std::string& content) {
    return QByteArray(content.data(), static_cast<qsizetype>(content.size()));
}

}  // namespace

SettingsFileError::SettingsFileError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

SettingsFile SettingsFile::Read(const QString& path) {
    SettingsFile settings(path);
    try {
        const veltral::SmallFile file = ReadSettingsBytes(path);
        if (file.status == veltral::SmallFile::Status::Read) settings.Parse(ToBytes(file.content));
    } catch (const veltral::FileError&) {
        // unreadable: no stored state
    }
    return settings;
}

SettingsFile SettingsFile::ReadForUpdate(const QString& path) {
    SettingsFile settings(path);
    veltral::SmallFile file;
    try {
        file = ReadSettingsBytes(path);
    } catch (const veltral::FileError& error) {
        throw SettingsFileError(
            FailureText("прочитать", path, QString::fromStdString(error.reason())));
    }
    switch (file.status) {
        case veltral::SmallFile::Status::Missing:
            break;
        case veltral::SmallFile::Status::NotRegular:
            throw SettingsFileError(
                FailureText("прочитать", path, QStringLiteral("это не обычный файл")));
        case veltral::SmallFile::Status::TooLarge:
            throw SettingsFileError(
                FailureText("прочитать", path, QStringLiteral("файл больше 1 МиБ")));
        case veltral::SmallFile::Status::Read:
            settings.Parse(ToBytes(file.content));
            break;
    }
    return settings;
}

void SettingsFile::Parse(const QByteArray& content) {
    QByteArray text = content;
    if (text.startsWith(kUtf8ByteOrderMark)) {
        byteOrderMark_ = kUtf8ByteOrderMark;
        text.remove(0, kUtf8ByteOrderMark.size());
    }
    lines_ = text.split('\n');
    if (text.isEmpty() || text.endsWith('\n')) lines_.removeLast();
    if (!lines_.isEmpty() && lines_.front().endsWith('\r')) lineEnd_ = "\r\n";
    for (QByteArray& line : lines_) {
        if (line.endsWith('\r')) line.chop(1);
    }
}

qsizetype SettingsFile::FindSection(const QByteArray& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const ParsedLine line = ParseLine(lines_[i]);
        if (line.kind == LineKind::Section && SameName(line.name, section)) return i;
    }
    return -1;
}

qsizetype SettingsFile::FindKey(qsizetype header, const QByteArray& key) const {
    for (qsizetype i = header + 1; i < lines_.size(); ++i) {
        const ParsedLine line = ParseLine(lines_[i]);
        if (line.kind == LineKind::Section) break;
        if (line.kind == LineKind::Key && SameName(line.name, key)) return i;
    }
    return -1;
}

std::optional<QString> SettingsFile::Value(const QString& section, const QString& key) const {
    const qsizetype header = FindSection(section.toUtf8());
    if (header < 0) return std::nullopt;
    const qsizetype index = FindKey(header, key.toUtf8());
    if (index < 0) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString value = decoder(ParseLine(lines_[index]).value);
    if (decoder.hasError()) return std::nullopt;
    return Unescaped(value);
}

void SettingsFile::SetValue(const QString& section, const QString& key, const QString& value) {
    const QByteArray line = key.toUtf8() + '=' + Escaped(value).toUtf8();
    const qsizetype header = FindSection(section.toUtf8());
    if (header < 0) {
        if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty()) lines_.append(QByteArray());
        lines_.append('[' + section.toUtf8() + ']');
        lines_.append(line);
        return;
    }
    if (const qsizetype index = FindKey(header, key.toUtf8()); index >= 0) {
        lines_[index] = line;
        return;
    }
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < lines_.size(); ++i) {
        const LineKind kind = ParseLine(lines_[i]).kind;
        if (kind == LineKind::Section) break;
        if (kind == LineKind::Key) insertAt = i + 1;
    }
    lines_.insert(insertAt, line);
}

void SettingsFile::Write() const {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw SettingsFileError(FailureText(
            "сохранить", path_,
            QStringLiteral("не удаётся создать папку %1").arg(QDir::toNativeSeparators(folder))));
    }
    QByteArray content = byteOrderMark_;
    for (const QByteArray& line : lines_) content += line + lineEnd_;

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        throw SettingsFileError(FailureText("сохранить", path_, file.errorString()));
    }
    if (file.write(content) != content.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw SettingsFileError(FailureText("сохранить", path_, reason));
    }
    if (!file.commit()) {
        throw SettingsFileError(FailureText("сохранить", path_, file.errorString()));
    }
}
