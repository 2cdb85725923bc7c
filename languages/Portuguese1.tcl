; Cronoleta - textos em português, parte 1
[frmprincipal_adm]
TituloForm="Cronoleta - Administração"
MsgBox77="Deseja realmente encerrar o servidor?"
MsgBox1_5="Encerrar"
