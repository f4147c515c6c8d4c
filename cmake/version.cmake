# The release's version and date, read once from debian/changelog's newest entry, its first line
# "depreciation (1.0.0) ..." and its trailer " -- NAME <MAIL>  Mon, 21 Dec 2026 12:00:00 +0000":
# DEPRECIATION_VERSION, DEPRECIATION_DATE (2026-12-21, the manual's date) and DEPRECIATION_EPOCH,
# the trailer's time in seconds, which dates every file of the packages as dpkg dates them.
# Run as a script, `cmake -P cmake/version.cmake` prints the version for the shell.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
file(STRINGS ${changelog} newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^depreciation \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "No version in debian/changelog's first line: ${newest_entry}")
endif()
set(DEPRECIATION_VERSION ${CMAKE_MATCH_1})
# The newest entry's trailer is the first line that begins " -- ".
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES
   ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "No date in debian/changelog's newest trailer: ${trailer}")
endif()
# The fields, copied before any other match replaces them.
set(index 0)
foreach(name day month_name year hour minute second sign offset_hours offset_minutes)
  math(EXPR index "${index} + 1")
  set(${name} "${CMAKE_MATCH_${index}}")
endforeach()
set(year_figure ${year})
list(FIND months ${month_name} month)
if(month LESS 0)
  message(FATAL_ERROR "No month ${month_name} in debian/changelog's newest trailer")
endif()
math(EXPR month "${month} + 1")
# The manual's date, as the trailer gives it.
math(EXPR month_figure "100 + ${month}")
string(SUBSTRING ${month_figure} 1 2 month_figure)
math(EXPR day_figure "100 + ${day}")
string(SUBSTRING ${day_figure} 1 2 day_figure)
set(DEPRECIATION_DATE "${year_figure}-${month_figure}-${day_figure}")
# The days since 1970-01-01 of the civil date (Howard Hinnant's days_from_civil).
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR shifted_month "(${month} + 9) % 12")
math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era
     "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR offset "${offset_hours} * 3600 + ${offset_minutes} * 60")
if(sign STREQUAL "-")
  math(EXPR offset "-${offset}")
endif()
math(EXPR DEPRECIATION_EPOCH "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second} - ${offset}")
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${DEPRECIATION_VERSION}")
endif()
