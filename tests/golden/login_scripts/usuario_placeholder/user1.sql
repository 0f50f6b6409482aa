 
-- Eliminar usuario de base de datos si existe
USE [EmpEmp<USUARIO>11];
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'Emp<USUARIO>1')
BEGIN 
    PRINT 'Eliminando usuario Emp<USUARIO>1 de la base de datos...';
    EXEC sp_dropuser [Emp<USUARIO>1];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'Emp<USUARIO>1')
BEGIN
    PRINT 'Eliminando login Emp<USUARIO>1 del servidor...';
    DROP LOGIN [Emp<USUARIO>1];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login Emp<USUARIO>1...';
CREATE LOGIN [Emp<USUARIO>1] 
WITH PASSWORD = 'Emp<USUARIO>1', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = [EmpEmp<USUARIO>11], DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login Emp<USUARIO>1...';
EXEC sp_addsrvrolemember N'Emp<USUARIO>1', sysadmin;

-- Dar acceso a la base de datos
USE [EmpEmp<USUARIO>11];
PRINT 'Creando usuario Emp<USUARIO>1 en la base de datos EmpEmp<USUARIO>11...';
EXEC sp_grantdbaccess @loginame = 'Emp<USUARIO>1', @name_in_db = 'Emp<USUARIO>1';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario Emp<USUARIO>1 en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'Emp<USUARIO>1';

-- Mensaje final
PRINT 'Usuario Emp<USUARIO>1 creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'Emp<USUARIO>1', securityadmin;
EXEC sp_addsrvrolemember N'Emp<USUARIO>1', serveradmin;
EXEC sp_addsrvrolemember N'Emp<USUARIO>1', setupadmin;
EXEC sp_addsrvrolemember N'Emp<USUARIO>1', processadmin;
EXEC sp_addsrvrolemember N'Emp<USUARIO>1', diskadmin;
EXEC sp_addsrvrolemember N'Emp<USUARIO>1', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'Emp<USUARIO>1';
EXEC sp_addrolemember N'db_backupoperator', N'Emp<USUARIO>1';
EXEC sp_addrolemember N'db_datareader', N'Emp<USUARIO>1';
EXEC sp_addrolemember N'db_datawriter', N'Emp<USUARIO>1';
EXEC sp_addrolemember N'db_ddladmin', N'Emp<USUARIO>1';
EXEC sp_addrolemember N'db_securityadmin', N'Emp<USUARIO>1';

