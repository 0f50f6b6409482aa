NET START "SQL Server (DIDEVUR)"

SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@CrearBaseDeDatosNew.sql" -o "@TOOLS@CrearBaseDeDatosNew.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@CrearBaseDeDatosNew2.sql" -o "@TOOLS@CrearBaseDeDatosNew2.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@CrearUser.sql" -o "@TOOLS@CrearUser.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Completo_En_Jqftihyjqkhz.sql" -o "@TOOLS@Completo_En_Jqftihyjqkhz.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Temp.sql" -o "@TOOLS@Completo.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -d MASTER -Q"EXEC SP_CONFIGURE 'USER OPTION',64"

SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -d MASTER -Q"RECONFIGURE"

SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Temp1.sql" -o "@TOOLS@Default.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@APP@Temp2.sql" -o "@TOOLS@DEDODUVIZAZ.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user1.sql" -o "@TOOLS@user1.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user2.sql" -o "@TOOLS@user2.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user3.sql" -o "@TOOLS@user3.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user4.sql" -o "@TOOLS@user4.Log"
SQLcmd.EXE  -S @SERVER@ -U @LOGIN@  -P @PASSWORD@ -i "@SECRETS@user5.sql" -o "@TOOLS@user5.Log"
