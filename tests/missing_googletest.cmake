# Stands in for the tests when GoogleTest is missing, so that running them fails and says why.
message(FATAL_ERROR "The tests need GoogleTest, which was not found when configuring: on Debian, "
                    "apt-get install libgtest-dev, then configure again.")
