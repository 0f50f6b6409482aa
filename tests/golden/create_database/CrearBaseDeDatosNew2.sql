DECLARE @DefaultPath NVARCHAR(MAX);
SELECT @DefaultPath = LEFT(physical_name, LEN(physical_name) - CHARINDEX('\', REVERSE(physical_name))) From sys.master_files WHERE database_id = 1 AND type_desc = 'ROWS';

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
DECLARE @SQL NVARCHAR(MAX);
SET @SQL = 'CREATE DATABASE [EN_JQFTIHYJQKHZ] ON PRIMARY (    Name = N''EN_JQFTIHYJQKHZ'',    FileName = N''' + @DefaultPath + '\EN_JQFTIHYJQKHZ.mdf'')
LOG ON (    Name = N''EN_JQFTIHYJQKHZ_log'',    FileName = N''' + @DefaultPath + '\EN_JQFTIHYJQKHZ_log.ldf'');';
EXEC sp_executesql @SQL;
