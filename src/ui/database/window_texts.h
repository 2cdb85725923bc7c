#pragma once

class Language;
class QWidget;

// Puts the language's texts on a window of the database dialogs: the title from key TituloForm
// of the window's section (its object name), each button's, tick's and label's text from the key
// of its object name. Controls without a text in the language keep what they have.
void applyWindowTexts(QWidget* window, const Language& language);
