// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

// A settings file that could not be read for an update or could not be
// written; what() (UTF-8) names the file and the reason.
class SettingsFileError : public std::runtime_error {
  public:
    explicit SettingsFileError(const QString& message);
};

// An INI settings file in UTF-8: "[section]" lines and "key=value" lines.
// Sections and keys match without regard to ASCII case; the first section of
// a name and the first key in it count. Every line that is not a key being
// set (comments, other keys and sections, lines it does not understand) is
// written back byte for byte: nothing is ever deleted from the file.
// A value is one line: backslashes and line breaks in it are written as
// "\\", "\n" and "\r"; blanks at either end of a value are not kept.
class SettingsFile {
  public:
    // Reads `path` leniently: a missing or unreadable file reads as an empty
    // one, and a line that is not a section or a key is skipped. Only a
    // regular file of at most 1 MiB is read; anything else (a pipe, a
    // device, a larger file) counts as unreadable, and reading never blocks.
    static SettingsFile Read(const QString& path);

    // Reads `path` to change and write it back: a missing file gives an
    // empty one; a file that exists but cannot be read (as above) throws
    // SettingsFileError naming it, since writing it would lose what it holds.
    static SettingsFile ReadForUpdate(const QString& path);

    const QString& Path() const { return path_; }

    // The value of `key` in `section`; none when the key is missing or its
    // value is not valid UTF-8.
    std::optional<QString> Value(const QString& section, const QString& key) const;

    // Sets `key` in `section`, replacing its line where it has one, else
    // adding it after the section's last key (a missing section is added at
    // the end of the file).
    void SetValue(const QString& section, const QString& key, const QString& value);

    // Writes the file atomically (a temporary file in its folder, renamed
    // over it), creating the folder when missing; a crash or a full disk
    // leaves the old file whole. Throws SettingsFileError.
    void Write() const;

  private:
    explicit SettingsFile(QString path) : path_(std::move(path)) {}
    void Parse(const QByteArray& content);
    // The index of the first line of `section`'s header, -1 when missing.
    qsizetype FindSection(const QByteArray& section) const;
    // The index of `key`'s line within the section whose header is at
    // `header`, -1 when missing.
    qsizetype FindKey(qsizetype header, const QByteArray& key) const;

    QString path_;
    QList<QByteArray> lines_;  // without their line ends
    QByteArray lineEnd_ = "\n";
    QByteArray byteOrderMark_;
};
