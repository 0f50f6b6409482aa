 
-- Eliminar usuario de base de datos si existe
USE ventas;
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'ventas')
BEGIN 
    PRINT 'Eliminando usuario ventas de la base de datos...';
    EXEC sp_dropuser [ventas];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'ventas')
BEGIN
    PRINT 'Eliminando login ventas del servidor...';
    DROP LOGIN [ventas];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login ventas...';
CREATE LOGIN [ventas] 
WITH PASSWORD = 'ventas', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = ventas, DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login ventas...';
EXEC sp_addsrvrolemember N'ventas', sysadmin;

-- Dar acceso a la base de datos
USE ventas;
PRINT 'Creando usuario ventas en la base de datos ventas...';
EXEC sp_grantdbaccess @loginame = 'ventas', @name_in_db = 'ventas';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario ventas en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'ventas';

-- Mensaje final
PRINT 'Usuario ventas creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'ventas', securityadmin;
EXEC sp_addsrvrolemember N'ventas', serveradmin;
EXEC sp_addsrvrolemember N'ventas', setupadmin;
EXEC sp_addsrvrolemember N'ventas', processadmin;
EXEC sp_addsrvrolemember N'ventas', diskadmin;
EXEC sp_addsrvrolemember N'ventas', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'ventas';
EXEC sp_addrolemember N'db_backupoperator', N'ventas';
EXEC sp_addrolemember N'db_datareader', N'ventas';
EXEC sp_addrolemember N'db_datawriter', N'ventas';
EXEC sp_addrolemember N'db_ddladmin', N'ventas';
EXEC sp_addrolemember N'db_securityadmin', N'ventas';

