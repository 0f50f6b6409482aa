DECLARE @DefaultPath NVARCHAR(MAX);

-- Obtener la ruta predeterminada de bases de datos en la instancia de SQL Server
SELECT @DefaultPath = LEFT(physical_name, LEN(physical_name) - CHARINDEX('\', REVERSE(physical_name)))
From sys.master_files
WHERE database_id = 1 AND type_desc = 'ROWS';

-- Verificar si @DefaultPath obtuvo un valor
IF @DefaultPath IS NULL
BEGIN
    Print 'No se pudo determinar la ruta predeterminada para las bases de datos.';
    RETURN;
End

SET ARITHABORT   ON
SET CONCAT_NULL_YIELDS_NULL ON
SET QUOTED_IDENTIFIER ON
SET ANSI_NULLS ON
SET ANSI_PADDING ON
SET ANSI_WARNINGS ON
SET NUMERIC_ROUNDABORT OFF

-- Verificar si la base de datos ya existe
IF NOT EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE name = N'Empresa1')
BEGIN
    -- Crear la base de datos
    EXEC ('CREATE DATABASE [Empresa1]
           ON PRIMARY (
               Name = N''Empresa1'',
               FILENAME = ''' + @DefaultPath + '\Empresa1.mdf'  + '''
           )
           LOG ON (
               Name = N''Empresa1_LOG'',
               FILENAME = ''' + @DefaultPath + '\Empresa1_LOG.ldf' + '''
            )');
    Print 'Base de datos Empresa1 creada correctamente.';
End
Else
BEGIN
    Print 'La base de datos Empresa1 ya existe.';
End


