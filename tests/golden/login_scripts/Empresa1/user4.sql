 
-- Eliminar usuario de base de datos si existe
USE Empresa1;
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'SUPERVISOR KORVANE MC')
BEGIN 
    PRINT 'Eliminando usuario SUPERVISOR KORVANE MC de la base de datos...';
    EXEC sp_dropuser [SUPERVISOR KORVANE MC];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'SUPERVISOR KORVANE MC')
BEGIN
    PRINT 'Eliminando login SUPERVISOR KORVANE MC del servidor...';
    DROP LOGIN [SUPERVISOR KORVANE MC];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login SUPERVISOR KORVANE MC...';
CREATE LOGIN [SUPERVISOR KORVANE MC] 
WITH PASSWORD = 'ZEBU@', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = Empresa1, DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login SUPERVISOR KORVANE MC...';
EXEC sp_addsrvrolemember N'SUPERVISOR KORVANE MC', sysadmin;

-- Dar acceso a la base de datos
USE Empresa1;
PRINT 'Creando usuario SUPERVISOR KORVANE MC en la base de datos Empresa1...';
EXEC sp_grantdbaccess @loginame = 'SUPERVISOR KORVANE MC', @name_in_db = 'SUPERVISOR KORVANE MC';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario SUPERVISOR KORVANE MC en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'SUPERVISOR KORVANE MC';

-- Mensaje final
PRINT 'Usuario SUPERVISOR KORVANE MC creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'SUPERVISOR KORVANE MC', securityadmin;
EXEC sp_addsrvrolemember N'SUPERVISOR KORVANE MC', serveradmin;
EXEC sp_addsrvrolemember N'SUPERVISOR KORVANE MC', setupadmin;
EXEC sp_addsrvrolemember N'SUPERVISOR KORVANE MC', processadmin;
EXEC sp_addsrvrolemember N'SUPERVISOR KORVANE MC', diskadmin;
EXEC sp_addsrvrolemember N'SUPERVISOR KORVANE MC', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'SUPERVISOR KORVANE MC';
EXEC sp_addrolemember N'db_backupoperator', N'SUPERVISOR KORVANE MC';
EXEC sp_addrolemember N'db_datareader', N'SUPERVISOR KORVANE MC';
EXEC sp_addrolemember N'db_datawriter', N'SUPERVISOR KORVANE MC';
EXEC sp_addrolemember N'db_ddladmin', N'SUPERVISOR KORVANE MC';
EXEC sp_addrolemember N'db_securityadmin', N'SUPERVISOR KORVANE MC';

