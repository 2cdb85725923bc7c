#pragma once

#include <QString>
#include <memory>

#include "store/config/regional.h"

class Database;
class ShopFolder;
struct DatabaseContext;

// The regional format the stored texts were last written in: [Digitos] Decimal and Agrupamento,
// [FormatoData] Completo; the defaults of RegionalFormat where a key is unset.
RegionalFormat storedRegionalFormat(const ShopFolder& shop);

// The database step of the start-up: the file is located and [SQL] servidor written with the path
// in use; a missing file is created (the operator is told when [SQL] servidor named it, MsgBox3
// of Banco_Dados); it is opened with repair and upgraded unless [BD] Exit is "1". The shared
// regional format of `context` is set from storedRegionalFormat first, then from the
// conventions the database records when it records them. When the database cannot
// be used the operator is told (MsgBox2 of Banco_Dados, with the reason) and DatabaseError is
// thrown: the start-up must stop.
std::unique_ptr<Database> openShopDatabase(const DatabaseContext& context);
