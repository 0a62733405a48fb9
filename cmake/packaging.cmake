# Install rules and the portable archive (CPack).
