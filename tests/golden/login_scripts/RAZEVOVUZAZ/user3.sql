 
-- Eliminar usuario de base de datos si existe
USE EN_JQFTIHYJQKHZ;
IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'EN_JQFTIHYJQKHZ')
BEGIN 
    PRINT 'Eliminando usuario EN_JQFTIHYJQKHZ de la base de datos...';
    EXEC sp_dropuser [EN_JQFTIHYJQKHZ];
END

-- Eliminar inicio de sesión si existe
USE master;
IF EXISTS (SELECT * FROM sys.server_principals WHERE name = 'EN_JQFTIHYJQKHZ')
BEGIN
    PRINT 'Eliminando login EN_JQFTIHYJQKHZ del servidor...';
    DROP LOGIN [EN_JQFTIHYJQKHZ];
END

-- Crear el inicio de sesión con directivas de contraseña deshabilitadas
PRINT 'Creando login EN_JQFTIHYJQKHZ...';
CREATE LOGIN [EN_JQFTIHYJQKHZ] 
WITH PASSWORD = 'EN_JQFTIHYJQKHZ', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, DEFAULT_DATABASE = EN_JQFTIHYJQKHZ, DEFAULT_LANGUAGE=[Español];

-- Asignar roles de servidor necesarios
PRINT 'Asignando roles de servidor al login EN_JQFTIHYJQKHZ...';
EXEC sp_addsrvrolemember N'EN_JQFTIHYJQKHZ', sysadmin;

-- Dar acceso a la base de datos
USE EN_JQFTIHYJQKHZ;
PRINT 'Creando usuario EN_JQFTIHYJQKHZ en la base de datos EN_JQFTIHYJQKHZ...';
EXEC sp_grantdbaccess @loginame = 'EN_JQFTIHYJQKHZ', @name_in_db = 'EN_JQFTIHYJQKHZ';

-- Asignar roles a nivel de base de datos
PRINT 'Asignando roles al usuario EN_JQFTIHYJQKHZ en la base de datos...';
EXEC sp_addrolemember N'db_owner', N'EN_JQFTIHYJQKHZ';

-- Mensaje final
PRINT 'Usuario EN_JQFTIHYJQKHZ creado y configurado correctamente.';


-- Asignar roles adicionales de servidor
EXEC sp_addsrvrolemember N'EN_JQFTIHYJQKHZ', securityadmin;
EXEC sp_addsrvrolemember N'EN_JQFTIHYJQKHZ', serveradmin;
EXEC sp_addsrvrolemember N'EN_JQFTIHYJQKHZ', setupadmin;
EXEC sp_addsrvrolemember N'EN_JQFTIHYJQKHZ', processadmin;
EXEC sp_addsrvrolemember N'EN_JQFTIHYJQKHZ', diskadmin;
EXEC sp_addsrvrolemember N'EN_JQFTIHYJQKHZ', dbcreator;

-- Asignar roles adicionales de base de datos
EXEC sp_addrolemember N'db_accessadmin', N'EN_JQFTIHYJQKHZ';
EXEC sp_addrolemember N'db_backupoperator', N'EN_JQFTIHYJQKHZ';
EXEC sp_addrolemember N'db_datareader', N'EN_JQFTIHYJQKHZ';
EXEC sp_addrolemember N'db_datawriter', N'EN_JQFTIHYJQKHZ';
EXEC sp_addrolemember N'db_ddladmin', N'EN_JQFTIHYJQKHZ';
EXEC sp_addrolemember N'db_securityadmin', N'EN_JQFTIHYJQKHZ';

