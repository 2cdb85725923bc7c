#pragma once

#include <QString>

class OperatorFiles;

// The name of an operator as the owner typed it ("Joana"), kept as the third line of the
// operator's file: file names are in lower case, and names are compared without case. A file
// written before the name was kept gives `name` as it was asked for.
QString operatorDisplayName(const OperatorFiles& files, const QString& name);
