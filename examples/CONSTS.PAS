UNIT Consts;
{ Shared constants; no code, so no documentation blocks. }
INTERFACE

CONST
  AppName = 'Demo';
  MaxUsers = 16;

IMPLEMENTATION
END.
