#pragma once

#include <QStringList>

#include "store/config/regional.h"

class Language;
class QWidget;

// Gives a window the texts of the language in use. The window's object name is its section;
// every control is looked up by its object name:
//  - the title from TituloForm;
//  - the caption of buttons, check boxes, options (text), labels (text), group boxes (title),
//    menus (title), menu entries (text) and tab pages (tab text);
//  - grid headers: column n of a table view named tab_x from the key tab_x<n> (n from 0);
//  - the tooltip from <name>ToolTipText.
// Texts the language lacks leave the control as it was. Date fields show dates in the
// configured day/month order.
void Traduzir_Janela(QWidget* window, const Language& language, const RegionalFormat& regional);

// The Qt display format of dates in the configured order ("dd/MM/yyyy" or "MM/dd/yyyy").
QString qtDateFormat(const RegionalFormat& regional);

// The caption keys Traduzir_Janela looks up for this window (TituloForm included, tooltips
// left out), so that a test can check a language has all of them.
QStringList captionKeys(QWidget* window);
