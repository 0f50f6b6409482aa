 
-- Eliminar usuario de base de datos si existe
USE Empresa1;
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'Empresa1')
BEGIN 
    PRINT 'Eliminando usuario Empresa1 de la base de datos...';
    EXEC sp_dropuser [Empresa1];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'Empresa1')
BEGIN
    PRINT 'Eliminando login Empresa1 del servidor...';
    DROP LOGIN [Empresa1];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login Empresa1...';
CREATE LOGIN [Empresa1] 
WITH PASSWORD = 'Empresa1', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = Empresa1, DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login Empresa1...';
EXEC sp_addsrvrolemember N'Empresa1', sysadmin;

-- Dar acceso a la base de datos
USE Empresa1;
PRINT 'Creando usuario Empresa1 en la base de datos Empresa1...';
EXEC sp_grantdbaccess @loginame = 'Empresa1', @name_in_db = 'Empresa1';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario Empresa1 en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'Empresa1';

-- Mensaje final
PRINT 'Usuario Empresa1 creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'Empresa1', securityadmin;
EXEC sp_addsrvrolemember N'Empresa1', serveradmin;
EXEC sp_addsrvrolemember N'Empresa1', setupadmin;
EXEC sp_addsrvrolemember N'Empresa1', processadmin;
EXEC sp_addsrvrolemember N'Empresa1', diskadmin;
EXEC sp_addsrvrolemember N'Empresa1', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'Empresa1';
EXEC sp_addrolemember N'db_backupoperator', N'Empresa1';
EXEC sp_addrolemember N'db_datareader', N'Empresa1';
EXEC sp_addrolemember N'db_datawriter', N'Empresa1';
EXEC sp_addrolemember N'db_ddladmin', N'Empresa1';
EXEC sp_addrolemember N'db_securityadmin', N'Empresa1';

