# Read by cpack before it installs into its staging folder: the install step of data/ sees this
# and leaves the MIME and desktop databases to the triggers on the user's machine.
set(ENV{RUTAVO_PACKAGING} 1)
