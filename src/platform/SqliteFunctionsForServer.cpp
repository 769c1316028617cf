#include "SqliteFunctionsForServer.h"

QStringList SqliteFunctionsForServer()
{
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION ifnull(a anycompatible, b anycompatible) "
                       "RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$SELECT coalesce(a, b)$$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION instr(haystack text, needle text) RETURNS bigint "
            "LANGUAGE sql IMMUTABLE AS $$SELECT position(needle IN haystack)::bigint$$"),
        // SQLite rounds its REAL values to n places; the server only numerics.
        QStringLiteral("CREATE OR REPLACE FUNCTION round(x double precision, digits integer) "
                       "RETURNS double precision LANGUAGE sql IMMUTABLE AS "
                       "$$SELECT round(x::numeric, digits)::double precision$$"),
        // The storage kinds a server's types map onto, as the engine reads them.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION typeof(v anyelement) RETURNS text LANGUAGE sql IMMUTABLE "
            "AS $$SELECT CASE WHEN v IS NULL THEN 'null' "
            "WHEN pg_typeof(v) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype, "
            "'boolean'::regtype) THEN 'integer' "
            "WHEN pg_typeof(v) IN ('real'::regtype, 'double precision'::regtype, "
            "'numeric'::regtype) THEN 'real' "
            "WHEN pg_typeof(v) = 'bytea'::regtype THEN 'blob' ELSE 'text' END$$"),
        // A text literal or NULL of no type of its own.
        QStringLiteral("CREATE OR REPLACE FUNCTION typeof(v text) RETURNS text LANGUAGE sql "
                       "IMMUTABLE AS $$SELECT CASE WHEN v IS NULL THEN 'null' ELSE 'text' END$$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION sqlite_group_concat_step(acc text, v anyelement, sep text) "
            "RETURNS text LANGUAGE sql IMMUTABLE AS $$SELECT CASE WHEN v IS NULL THEN acc "
            "WHEN acc IS NULL THEN v::text ELSE acc || coalesce(sep, '') || v::text END$$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION sqlite_group_concat_step(acc text, v anyelement) "
            "RETURNS text LANGUAGE sql IMMUTABLE AS "
            "$$SELECT sqlite_group_concat_step(acc, v, ',')$$"),
        QStringLiteral("CREATE OR REPLACE AGGREGATE group_concat(anyelement) "
                       "(SFUNC = sqlite_group_concat_step, STYPE = text)"),
        QStringLiteral("CREATE OR REPLACE AGGREGATE group_concat(anyelement, text) "
                       "(SFUNC = sqlite_group_concat_step, STYPE = text)"),
        // A time text and its modifiers as a moment in UTC, as SQLite reads them.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION sqlite_moment(t text, modifiers text[]) "
            "RETURNS timestamp LANGUAGE plpgsql STABLE AS $$\n"
            "DECLARE m timestamp; modifier text; n double precision; unit text;\n"
            "BEGIN\n"
            "  IF t IS NULL THEN RETURN NULL; END IF;\n"
            "  t := btrim(t);\n"
            "  IF lower(t) = 'now' THEN\n"
            "    m := date_trunc('milliseconds', clock_timestamp() AT TIME ZONE 'UTC');\n"
            "  ELSIF t ~ '^[0-9]+(\\.[0-9]+)?$' THEN\n"
            "    m := timestamp '1970-01-01' + (t::double precision - 2440587.5) * interval '1 "
            "day';\n"
            "  ELSIF t ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}([ "
            "T][0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]+)?)?)?$'"
            " THEN\n"
            "    BEGIN m := replace(t, 'T', ' ')::timestamp;\n"
            "    EXCEPTION WHEN others THEN RETURN NULL; END;\n"
            "  ELSIF t ~ '^[0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]+)?)?$' THEN\n"
            "    BEGIN m := ('2000-01-01 ' || t)::timestamp;\n"
            "    EXCEPTION WHEN others THEN RETURN NULL; END;\n"
            "  ELSE RETURN NULL; END IF;\n"
            "  FOREACH modifier IN ARRAY coalesce(modifiers, '{}'::text[]) LOOP\n"
            "    modifier := lower(btrim(modifier));\n"
            "    IF modifier = 'start of day' THEN m := date_trunc('day', m);\n"
            "    ELSIF modifier = 'start of month' THEN m := date_trunc('month', m);\n"
            "    ELSIF modifier = 'start of year' THEN m := date_trunc('year', m);\n"
            "    ELSIF modifier = 'localtime' THEN\n"
            "      m := (m AT TIME ZONE 'UTC') AT TIME ZONE current_setting('TimeZone');\n"
            "    ELSIF modifier = 'utc' THEN\n"
            "      m := (m AT TIME ZONE current_setting('TimeZone')) AT TIME ZONE 'UTC';\n"
            "    ELSIF modifier ~ '^[+-]?[0-9]+(\\.[0-9]+)? "
            "*(day|hour|minute|second|month|year)s?$'"
            " THEN\n"
            "      n := substring(modifier FROM '^[+-]?[0-9]+(?:\\.[0-9]+)?')::double precision;\n"
            "      unit := substring(modifier FROM '(day|hour|minute|second|month|year)');\n"
            "      IF unit IN ('month', 'year') THEN m := m + (trunc(n)::bigint || ' ' || "
            "unit)::interval;\n"
            "      ELSE m := m + n * ('1 ' || unit)::interval; END IF;\n"
            "    ELSE RETURN NULL; END IF;\n"
            "  END LOOP;\n"
            "  RETURN m;\n"
            "END $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.date(t text, VARIADIC modifiers text[] "
                       "DEFAULT '{}') RETURNS text LANGUAGE sql STABLE AS "
                       "$$SELECT to_char(sqlite_moment(t, modifiers), 'YYYY-MM-DD')$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION datetime(t text, VARIADIC modifiers text[] "
                       "DEFAULT '{}') RETURNS text LANGUAGE sql STABLE AS "
                       "$$SELECT to_char(sqlite_moment(t, modifiers), 'YYYY-MM-DD HH24:MI:SS')$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION julianday(t text, VARIADIC modifiers text[] "
                       "DEFAULT '{}') RETURNS double precision LANGUAGE sql STABLE AS "
                       "$$SELECT extract(epoch FROM sqlite_moment(t, modifiers))::double precision "
                       "/ 86400 + 2440587.5$$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION strftime(format text, t text, VARIADIC modifiers text[] "
            "DEFAULT '{}') RETURNS text LANGUAGE plpgsql STABLE AS $$\n"
            "DECLARE m timestamp := sqlite_moment(t, modifiers); out text := ''; i int := 1;"
            " c text;\n"
            "BEGIN\n"
            "  IF m IS NULL OR format IS NULL THEN RETURN NULL; END IF;\n"
            "  WHILE i <= length(format) LOOP\n"
            "    c := substr(format, i, 1);\n"
            "    IF c = '%' AND i < length(format) THEN\n"
            "      i := i + 1; c := substr(format, i, 1);\n"
            "      out := out || CASE c WHEN 'Y' THEN to_char(m, 'YYYY') WHEN 'm' THEN to_char(m, "
            "'MM')\n"
            "        WHEN 'd' THEN to_char(m, 'DD') WHEN 'H' THEN to_char(m, 'HH24')\n"
            "        WHEN 'M' THEN to_char(m, 'MI') WHEN 'S' THEN to_char(m, 'SS')\n"
            "        WHEN 'f' THEN to_char(m, 'SS.MS') WHEN 'j' THEN to_char(m, 'DDD')\n"
            "        WHEN 'w' THEN extract(dow FROM m)::int::text\n"
            "        WHEN 's' THEN floor(extract(epoch FROM m))::bigint::text\n"
            "        WHEN 'J' THEN (extract(epoch FROM m)::double precision / 86400 + "
            "2440587.5)::text\n"
            "        WHEN '%' THEN '%' ELSE NULL END;\n"
            "      IF out IS NULL THEN RETURN NULL; END IF;\n"
            "    ELSE out := out || c; END IF;\n"
            "    i := i + 1;\n"
            "  END LOOP;\n"
            "  RETURN out;\n"
            "END $$"),
        // A Julian day given as a number.
        QStringLiteral("CREATE OR REPLACE FUNCTION public.date(t double precision, VARIADIC "
                       "modifiers text[] DEFAULT '{}') RETURNS text LANGUAGE sql STABLE AS "
                       "$$SELECT public.date(t::text, VARIADIC modifiers)$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION datetime(t double precision, VARIADIC "
                       "modifiers text[] DEFAULT '{}') RETURNS text LANGUAGE sql STABLE AS "
                       "$$SELECT datetime(t::text, VARIADIC modifiers)$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION julianday(t double precision, VARIADIC "
                       "modifiers text[] DEFAULT '{}') RETURNS double precision LANGUAGE sql "
                       "STABLE AS $$SELECT julianday(t::text, VARIADIC modifiers)$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION strftime(format text, t double precision, "
                       "VARIADIC modifiers text[] DEFAULT '{}') RETURNS text LANGUAGE sql STABLE "
                       "AS $$SELECT strftime(format, t::text, VARIADIC modifiers)$$"),
    };
}
