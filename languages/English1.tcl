; Cronoleta - English texts, part 1
[frmprincipal_adm]
TituloForm="Cronoleta - Administration"
MsgBox77="Do you really want to shut the server down?"
MsgBox1_5="Shut down"
