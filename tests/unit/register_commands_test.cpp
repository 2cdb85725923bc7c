#include <gtest/gtest.h>

#include "store/cash/register_commands.h"
#include "store/config/ini_file.h"
#include "support/cash_fixture.h"

TEST(RegisterCommands, StartCloseAndTheBlindCount) {
  CashFixture f;
  // No register yet: closing is refused, starting asks first.
  EXPECT_FALSE(cash_commands::canClose(*f.cash, f.prompt));
  f.prompt.answer(false);
  EXPECT_EQ(cash_commands::startRegister(*f.cash, f.prompt), 0);
  f.prompt.answer(true);
  EXPECT_EQ(cash_commands::startRegister(*f.cash, f.prompt), 1);
  f.prompt.answer(true);
  EXPECT_EQ(cash_commands::startRegister(*f.cash, f.prompt), 0);
  EXPECT_EQ(f.prompt.shown(), QStringList({"frmprincipal_adm/MsgBox54", "frmprincipal_adm/MsgBox17",
                                            "frmprincipal_adm/MsgBox17", "frmprincipal_adm/MsgBox17",
                                            "frmprincipal_adm/MsgBox18"}));
  EXPECT_TRUE(cash_commands::canClose(*f.cash, f.prompt));

  // The blind count comes first only when the shop asks for it and no amount was counted yet.
  EXPECT_FALSE(cash_commands::blindCountFirst(*f.cash, f.shop.shop()));
  GravarINI(f.shop.shop().configIni(), "Valor Caixa", "Ativo", "1");
  EXPECT_TRUE(cash_commands::blindCountFirst(*f.cash, f.shop.shop()));
  cash_commands::recordCountedAmount(*f.cash, 1, 99.5, f.session, f.language);
  EXPECT_EQ(f.cash->Valor_Caixa(1), "99,50");
  EXPECT_FALSE(cash_commands::blindCountFirst(*f.cash, f.shop.shop()));

  // Saying no to the closing leaves the register open.
  f.prompt.clear();
  f.prompt.answer(false);
  EXPECT_FALSE(cash_commands::closeRegister(*f.cash, 1, "ana", "", false, f.prompt, f.session, f.language));
  EXPECT_TRUE(f.cash->Caixa_Aberto(1));
  f.prompt.answer(true);
  EXPECT_TRUE(cash_commands::closeRegister(*f.cash, 1, "ana", "", false, f.prompt, f.session, f.language));
  f.prompt.answer(true);
  EXPECT_FALSE(cash_commands::closeRegister(*f.cash, 1, "ana", "", false, f.prompt, f.session, f.language));
  EXPECT_EQ(f.prompt.shown(), QStringList({"frmfechamento/MsgBox11", "frmfechamento/MsgBox11", "frmfechamento/MsgBox12",
                                            "frmfechamento/MsgBox11", "frmprincipal_adm/MsgBox54"}));
}
