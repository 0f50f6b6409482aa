 
-- Eliminar usuario de base de datos si existe
USE EmpEhyvbkprlmtje1;
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'Ehyvbkprlmtje')
BEGIN 
    PRINT 'Eliminando usuario Ehyvbkprlmtje de la base de datos...';
    EXEC sp_dropuser [Ehyvbkprlmtje];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'Ehyvbkprlmtje')
BEGIN
    PRINT 'Eliminando login Ehyvbkprlmtje del servidor...';
    DROP LOGIN [Ehyvbkprlmtje];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login Ehyvbkprlmtje...';
CREATE LOGIN [Ehyvbkprlmtje] 
WITH PASSWORD = '7', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = EmpEhyvbkprlmtje1, DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login Ehyvbkprlmtje...';
EXEC sp_addsrvrolemember N'Ehyvbkprlmtje', sysadmin;

-- Dar acceso a la base de datos
USE EmpEhyvbkprlmtje1;
PRINT 'Creando usuario Ehyvbkprlmtje en la base de datos EmpEhyvbkprlmtje1...';
EXEC sp_grantdbaccess @loginame = 'Ehyvbkprlmtje', @name_in_db = 'Ehyvbkprlmtje';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario Ehyvbkprlmtje en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'Ehyvbkprlmtje';

-- Mensaje final
PRINT 'Usuario Ehyvbkprlmtje creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'Ehyvbkprlmtje', securityadmin;
EXEC sp_addsrvrolemember N'Ehyvbkprlmtje', serveradmin;
EXEC sp_addsrvrolemember N'Ehyvbkprlmtje', setupadmin;
EXEC sp_addsrvrolemember N'Ehyvbkprlmtje', processadmin;
EXEC sp_addsrvrolemember N'Ehyvbkprlmtje', diskadmin;
EXEC sp_addsrvrolemember N'Ehyvbkprlmtje', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'Ehyvbkprlmtje';
EXEC sp_addrolemember N'db_backupoperator', N'Ehyvbkprlmtje';
EXEC sp_addrolemember N'db_datareader', N'Ehyvbkprlmtje';
EXEC sp_addrolemember N'db_datawriter', N'Ehyvbkprlmtje';
EXEC sp_addrolemember N'db_ddladmin', N'Ehyvbkprlmtje';
EXEC sp_addrolemember N'db_securityadmin', N'Ehyvbkprlmtje';

