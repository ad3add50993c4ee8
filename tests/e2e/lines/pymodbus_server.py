"""pymodbus's Modbus TCP server on 127.0.0.1: port, unit ids (comma separated), base value.

Holding and input registers 0..99 hold base + their address; units not named stay silent."""
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server import StartTcpServer


def block(base):
    return ModbusSequentialDataBlock(0, [base + address for address in range(100)])


def main():
    port, units, base = int(sys.argv[1]), [int(u) for u in sys.argv[2].split(",")], int(sys.argv[3])
    slaves = {unit: ModbusSlaveContext(di=block(base), co=block(base), hr=block(base), ir=block(base),
                                       zero_mode=True) for unit in units}
    context = ModbusServerContext(slaves=slaves, single=False)
    StartTcpServer(context=context, address=("127.0.0.1", port), ignore_missing_slaves=True)


main()
