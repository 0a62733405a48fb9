# The sizes, in pixels, of the application icon under share/icons/hicolor/.
set(SKARNOX_ICON_SIZES 16 32 48 64 128 256)
