 
-- Eliminar usuario de base de datos si existe
USE RAZEVOVUZAZ;
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'Vuvuduza')
BEGIN 
    PRINT 'Eliminando usuario Vuvuduza de la base de datos...';
    EXEC sp_dropuser [Vuvuduza];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'Vuvuduza')
BEGIN
    PRINT 'Eliminando login Vuvuduza del servidor...';
    DROP LOGIN [Vuvuduza];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login Vuvuduza...';
CREATE LOGIN [Vuvuduza] 
WITH PASSWORD = '01163539', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = RAZEVOVUZAZ, DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login Vuvuduza...';
EXEC sp_addsrvrolemember N'Vuvuduza', sysadmin;

-- Dar acceso a la base de datos
USE RAZEVOVUZAZ;
PRINT 'Creando usuario Vuvuduza en la base de datos RAZEVOVUZAZ...';
EXEC sp_grantdbaccess @loginame = 'Vuvuduza', @name_in_db = 'Vuvuduza';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario Vuvuduza en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'Vuvuduza';

-- Mensaje final
PRINT 'Usuario Vuvuduza creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'Vuvuduza', securityadmin;
EXEC sp_addsrvrolemember N'Vuvuduza', serveradmin;
EXEC sp_addsrvrolemember N'Vuvuduza', setupadmin;
EXEC sp_addsrvrolemember N'Vuvuduza', processadmin;
EXEC sp_addsrvrolemember N'Vuvuduza', diskadmin;
EXEC sp_addsrvrolemember N'Vuvuduza', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'Vuvuduza';
EXEC sp_addrolemember N'db_backupoperator', N'Vuvuduza';
EXEC sp_addrolemember N'db_datareader', N'Vuvuduza';
EXEC sp_addrolemember N'db_datawriter', N'Vuvuduza';
EXEC sp_addrolemember N'db_ddladmin', N'Vuvuduza';
EXEC sp_addrolemember N'db_securityadmin', N'Vuvuduza';

