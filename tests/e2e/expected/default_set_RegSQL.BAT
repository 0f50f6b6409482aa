NET START "SQL Server (DIDEVUR)"

SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@CrearBaseDeDatos.sql" -o "@SECRETS@CrearBaseDeDatos.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@CrearUser.sql" -o "@SECRETS@CrearUser.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Completo_En_Jqftihyjqkhz.sql" -o "@SECRETS@Completo_En_Jqftihyjqkhz.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Temp.sql" -o "@SECRETS@Completo.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -d MASTER -Q"EXEC SP_CONFIGURE 'USER OPTION',64"

SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -d MASTER -Q"RECONFIGURE"

SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Temp1.sql" -o "@SECRETS@Default.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Temp2.sql" -o "@SECRETS@DEDODUVIZAZ.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user1.sql" -o "@SECRETS@user1.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user2.sql" -o "@SECRETS@user2.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user3.sql" -o "@SECRETS@user3.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user4.sql" -o "@SECRETS@user4.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user5.sql" -o "@SECRETS@user5.Log"
