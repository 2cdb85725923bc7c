#pragma once

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

// The controls of the cash and operator windows are built the same way: named (their object
// name is the key of their text in the language file) and placed in a layout.
namespace widgets {

inline QLabel* label(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromUtf8(name));
  return l;
}

// A button whose click runs `slot` on `owner`.
template <class Owner, class Slot>
QPushButton* button(Owner* owner, QLayout* layout, const char* name, Slot slot) {
  auto* b = new QPushButton(owner);
  b->setObjectName(QString::fromUtf8(name));
  layout->addWidget(b);
  QObject::connect(b, &QPushButton::clicked, owner, slot);
  return b;
}

// An option of a row of choices.
inline QRadioButton* option(QWidget* parent, QLayout* layout, const char* name) {
  auto* o = new QRadioButton(parent);
  o->setObjectName(QString::fromUtf8(name));
  layout->addWidget(o);
  return o;
}

// A grid (`tab_…`) of rows without children; its headers are the keys tab_…0, tab_…1 ….
inline QTreeWidget* grid(QWidget* parent, QBoxLayout* layout, const char* name, int columns, int stretch = 0) {
  auto* t = new QTreeWidget(parent);
  t->setObjectName(QString::fromUtf8(name));
  t->setRootIsDecorated(false);
  t->setColumnCount(columns);
  layout->addWidget(t, stretch);
  return t;
}

// Widens a grid's columns to what they hold, once filled.
inline void fitColumns(QTreeWidget* grid) {
  for (int c = 0; c < grid->columnCount(); ++c) grid->resizeColumnToContents(c);
}

// A labelled text field of a form.
inline QLineEdit* field(QWidget* parent, QFormLayout* form, const char* labelName, const char* name,
                        QLineEdit::EchoMode echo = QLineEdit::Normal) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromUtf8(name));
  e->setEchoMode(echo);
  form->addRow(label(parent, labelName), e);
  return e;
}

// The cmdcancelar / cmdok row of a small dialog; Enter confirms.
template <class Dialog, class Slot>
void confirmButtons(Dialog* dialog, QFormLayout* form, Slot confirm) {
  auto* row = new QHBoxLayout;
  button(dialog, row, "cmdcancelar", &QDialog::reject);
  button(dialog, row, "cmdok", confirm)->setDefault(true);
  form->addRow(row);
}

}  // namespace widgets
