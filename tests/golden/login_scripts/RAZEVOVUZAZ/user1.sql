 
-- Eliminar usuario de base de datos si existe
USE RAZEVOVUZAZ;
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'RAZEVOVUZAZ')
BEGIN 
    PRINT 'Eliminando usuario RAZEVOVUZAZ de la base de datos...';
    EXEC sp_dropuser [RAZEVOVUZAZ];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'RAZEVOVUZAZ')
BEGIN
    PRINT 'Eliminando login RAZEVOVUZAZ del servidor...';
    DROP LOGIN [RAZEVOVUZAZ];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login RAZEVOVUZAZ...';
CREATE LOGIN [RAZEVOVUZAZ] 
WITH PASSWORD = 'RAZEVOVUZAZ', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = RAZEVOVUZAZ, DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login RAZEVOVUZAZ...';
EXEC sp_addsrvrolemember N'RAZEVOVUZAZ', sysadmin;

-- Dar acceso a la base de datos
USE RAZEVOVUZAZ;
PRINT 'Creando usuario RAZEVOVUZAZ en la base de datos RAZEVOVUZAZ...';
EXEC sp_grantdbaccess @loginame = 'RAZEVOVUZAZ', @name_in_db = 'RAZEVOVUZAZ';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario RAZEVOVUZAZ en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'RAZEVOVUZAZ';

-- Mensaje final
PRINT 'Usuario RAZEVOVUZAZ creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'RAZEVOVUZAZ', securityadmin;
EXEC sp_addsrvrolemember N'RAZEVOVUZAZ', serveradmin;
EXEC sp_addsrvrolemember N'RAZEVOVUZAZ', setupadmin;
EXEC sp_addsrvrolemember N'RAZEVOVUZAZ', processadmin;
EXEC sp_addsrvrolemember N'RAZEVOVUZAZ', diskadmin;
EXEC sp_addsrvrolemember N'RAZEVOVUZAZ', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'RAZEVOVUZAZ';
EXEC sp_addrolemember N'db_backupoperator', N'RAZEVOVUZAZ';
EXEC sp_addrolemember N'db_datareader', N'RAZEVOVUZAZ';
EXEC sp_addrolemember N'db_datawriter', N'RAZEVOVUZAZ';
EXEC sp_addrolemember N'db_ddladmin', N'RAZEVOVUZAZ';
EXEC sp_addrolemember N'db_securityadmin', N'RAZEVOVUZAZ';

