#pragma once

#include <QString>

class Language;
class QWidget;

// Gives a window and its controls their texts from the language in use: the window's title is
// the key "TituloForm" of the section named like the window, every label, button, check box,
// option and group takes the text of the key named like the control.
void applyWindowTexts(QWidget* window, const Language& language);
