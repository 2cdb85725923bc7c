#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole or not at all: the bytes go to a temporary file that takes the file's
// place only when every byte reached the disk. QSaveFile alone does not notice a write that
// fails when its buffer is flushed (a full disk) and would put a cut file in place. False when
// the file cannot be written; the old file is then unchanged.
bool writeWholeFile(const QString& path, const QByteArray& bytes);
