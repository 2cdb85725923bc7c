#pragma once

#include <QString>

// Starting the server with the operator's desktop session: a desktop autostart entry
// (cronoleta.desktop) for the current user that starts this program on this shop folder.
namespace autostart {

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
QString defaultFolder();

// Writes the entry (start == true) or removes it. False when the file cannot be written or removed.
bool apply(bool start, const QString& folder, const QString& program, const QString& shopFolder);

// The entry's text, exactly as written.
QString entryText(const QString& program, const QString& shopFolder);

}  // namespace autostart
